-- Loaded after demo.sql by scripts/run: the client window's linked-record pages switched on, their small
-- registries, and the sub-records of client 1 (MARIA DA SILVA). Kept apart from demo.sql, which the tests
-- load as their base, so that their small registries start empty.
SET NAMES utf8mb4;

UPDATE empresaalmoxarifado SET sn_exibe_clifor_Fone = 'S', sn_exibe_clifor_Referencia = 'S',
  sn_exibe_clifor_EnderecoAnterior = 'S', sn_exibe_clifor_CartaoCredito = 'S', sn_exibe_clifor_Profissional = 'S',
  sn_exibe_clifor_PDV = 'S', sn_exibe_clifor_produto = 'S'
WHERE id_empresa = 1 AND id_almoxarifado = 1;
INSERT INTO contato (id_contato, ds_contato) VALUES (1, 'RESIDENCIAL'), (2, 'CELULAR'), (3, 'COMERCIAL');
INSERT INTO referencia (id_referencia, ds_referencia) VALUES (1, 'COMERCIAL'), (2, 'BANCARIA'), (3, 'PESSOAL');
INSERT INTO cartaocred (id_administradora, nm_administradora, sn_controleobrigatorio) VALUES
  (1, 'VISA', 'N'), (2, 'MASTERCARD', 'S');
INSERT INTO profissao (id_profissao, ds_profissao) VALUES (1, 'PROFESSORA'), (2, 'COMERCIANTE');
INSERT INTO pdvservico (id_pdvservico, ds_servico, vlr_valor) VALUES (1, 'ENTREGA EM DOMICILIO', 12.00),
  (2, 'MONTAGEM DE CESTA', 1500.00);
INSERT INTO cfop (no_cfop, ds_cfop, id_tipo) VALUES ('1102', 'COMPRA PARA COMERCIALIZACAO', 0),
  ('5102', 'VENDA DE MERCADORIA', 1), ('5405', 'VENDA COM SUBSTITUICAO TRIBUTARIA', 2);
INSERT INTO mensagemnota (id_mensagemnota, ds_mensagem) VALUES
  (1, 'ICMS RECOLHIDO ANTERIORMENTE POR SUBSTITUICAO TRIBUTARIA');
UPDATE produto SET vlr_custo = ROUND(vlr_valor * 0.7, 2);
UPDATE produto SET id_mensagemnota = 1 WHERE id_produto = '4';
INSERT INTO cli_forfone (id_clifor, id_clientecontato, numero, ramal, nome, id_contato) VALUES
  (1, 1, '(011)3322-1100', NULL, 'MARIA', 1), (1, 2, '(011)9988-7766', NULL, 'MARIA', 2);
INSERT INTO cli_forreferencia (id_clifor, sequencial_do_cliente, dt_data, id_referencia, nm_contato, ds_obs) VALUES
  (1, 1, '2025-03-10', 1, 'CARLOS', 'CLIENTE HA 5 ANOS');
INSERT INTO cli_forendant (id_clifor, id_enderecoant, endereco, nr, complemento, bairro, cep, cidade, uf, tempo)
VALUES (1, 1, 'RUA AUGUSTA', '50', 'AP 12', 'CONSOLACAO', '01305-000', 'SAO PAULO', 'SP', '3 ANOS');
INSERT INTO cli_forcartao (id_clifor, id_administradora, id_cartao, no_controle, dt_validade, sn_ativo) VALUES
  (1, 1, '4111111111111111', '123', '2028-05-01', 'S'), (1, 2, '5500000000000004', '77', '2024-01-01', 'N');
INSERT INTO cli_forcarreira (id_clifor, id_carreira, id_profissao, ds_razaosocial, ds_cidade, ds_estado, nm_contato,
  no_fone, dt_admissao, vlr_salario) VALUES
  (1, 1, 1, 'ESCOLA ESTADUAL CENTRAL', 'SAO PAULO', 'SP', 'DIRETORIA', '(011)3344-5566', '2015-02-01', 4200.00);
INSERT INTO pdvservicocli_for (id_empresa, id_almoxarifado, id_clifor, id_servicocli_for, id_pdvservico, vlr_valor)
VALUES (1, 1, 1, 1, 1, 10.00);
INSERT INTO cli_forproduto (id_clifor, id_produto, vlr_valor, per_lucro, no_cfop, sn_substituicao,
  per_icmssubstituicao, ds_situacaotributaria, id_mensagemnota) VALUES
  (1, '1', 22.5000, 15.00, '5102', 'N', 0.00, '000', NULL);
